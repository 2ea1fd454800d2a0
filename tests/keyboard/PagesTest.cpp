// Pages, track control bars, the home page, the styles and the help document.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QTextBrowser>

#include "tests/keyboard/KeyboardFixture.h"
#include "ui/ComboBox.h"
#include "ui/SpeedButton.h"

namespace {

class Pages : public KeyboardFixture {};

TEST_F(Pages, ThePageButtonSwitchesBetweenSequencerAndLyrics) {
  ui::TSpeedButton* b = FormMain->SpBtnSeqLyrics;
  b->Click();
  EXPECT_TRUE(FormMain->VertScrollBox1->isHidden());
  EXPECT_FALSE(FormMain->PanelLyrics->isHidden());
  EXPECT_EQ(b->ImageIndex, 29);
  EXPECT_EQ(b->text(), "Sequencer");
  b->Click();
  EXPECT_FALSE(FormMain->VertScrollBox1->isHidden());
  EXPECT_TRUE(FormMain->PanelLyrics->isHidden());
  EXPECT_EQ(b->ImageIndex, 37);
  EXPECT_EQ(b->text(), "Lyrics");
}

TEST_F(Pages, TrackControlBarsGrowTheirRowsAndTheSequencerPanel) {
  for (int t : {1, 5}) FormMain->BtnHide[t]->Click();
  EXPECT_EQ(FormMain->PanelTrackHeight[1], 48);
  EXPECT_EQ(FormMain->PanelTrackHeight[5], 48);
  EXPECT_FALSE(FormMain->PanelTrBtns[5]->isHidden());
  EXPECT_EQ(FormMain->PanelSeq->height(), 412);
  for (int t : {1, 5}) FormMain->BtnHide[t]->Click();
  EXPECT_EQ(FormMain->PanelSeq->height(), 368);
  EXPECT_TRUE(FormMain->PanelTrBtns[1]->isHidden());
  EXPECT_EQ(FormMain->BtnHide[12]->toolTip(), "View/Hide track 12 control");
}

TEST_F(Pages, TheHomePageOpensOverTheKeyboardAndClosesAgain) {
  FormMain->BtnHome->Click();
  EXPECT_FALSE(FormMain->WebBrowser1->isHidden());
  EXPECT_TRUE(FormMain->WebBrowser1->toPlainText().contains("Zentrillo"));
  FormMain->SpBtnSeqLyrics->Click();  // the page switch clears and closes it
  EXPECT_TRUE(FormMain->WebBrowser1->isHidden());
  EXPECT_TRUE(FormMain->WebBrowser1->toPlainText().isEmpty());
  FormMain->SpBtnSeqLyrics->Click();
  FormMain->BtnHome->Click();
  FormMain->BtnHome->Click();
  EXPECT_TRUE(FormMain->WebBrowser1->isHidden());
}

TEST_F(Pages, EachStyleRestylesTheWholeWindow) {
  const QStringList names = {"Default",   "LightGray", "CopperDark",
                             "NightDark", "Turquoise", "Coral"};
  FormMain->CBoxStyle->Clear();
  FormMain->CBoxStyle->AddItems(names);
  QDir().mkpath(ZT_STYLE_PICTURES);
  QList<QImage> pictures;
  for (int i = 0; i < names.size(); ++i) {
    FormMain->CBoxStyle->SetItemIndex(i);
    EXPECT_TRUE(FormMain->styleSheet().startsWith("/* " + names[i] + " */"));
    const QImage picture = FormMain->grab().toImage();
    picture.save(QDir(ZT_STYLE_PICTURES).filePath(names[i] + ".png"));
    for (const QImage& other : pictures) EXPECT_NE(picture, other) << names[i].toStdString();
    pictures << picture;
  }
  FormMain->CBoxStyle->SetItemIndex(-1);  // no item: the style stays
  EXPECT_TRUE(FormMain->styleSheet().startsWith("/* Coral */"));
}

TEST_F(Pages, TheQuickStartGuideLiesInTheDataFolderAsAPdf) {
  QFile pdf(QDir(ZT_RUNTIME_DIR).filePath("data/ZentrilloQuickStart.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  EXPECT_GT(pdf.size(), 2000);
  EXPECT_TRUE(FormMain->HelpFilePath().endsWith("/data/ZentrilloQuickStart.pdf"));
}

}  // namespace
