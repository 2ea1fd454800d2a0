#include "ui/ImageList.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

// Resources of a static library are registered by hand, outside any namespace.
static void LoadImageResources() {
  static const bool loaded = [] {
    Q_INIT_RESOURCE(main_images);
    return true;
  }();
  (void)loaded;
}

namespace {

// Draws the SVG at the size asked for; disabled buttons show it faded.
class SvgImageEngine : public QIconEngine {
 public:
  explicit SvgImageEngine(QByteArray svg) : svg_(std::move(svg)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    QSvgRenderer renderer(svg_);
    painter->save();
    if (mode == QIcon::Disabled) painter->setOpacity(0.4);
    renderer.render(painter, QRectF(rect));
    painter->restore();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    painter.end();
    return QPixmap::fromImage(image);
  }
  QIconEngine* clone() const override { return new SvgImageEngine(svg_); }
  bool isNull() override { return svg_.isEmpty(); }

 private:
  QByteArray svg_;
};

QString ImagePath(int index) {
  return QStringLiteral(":/images/%1.svg").arg(index);
}

}  // namespace

namespace ui {

QIcon ListImage(int index) {
  LoadImageResources();
  static QHash<int, QIcon> cache;
  if (const auto it = cache.constFind(index); it != cache.constEnd()) return *it;
  QIcon icon;
  QFile file(ImagePath(index));
  if (index >= 0 && file.open(QIODevice::ReadOnly)) {
    QByteArray svg = file.readAll();
    if (QSvgRenderer(svg).isValid()) icon = QIcon(new SvgImageEngine(std::move(svg)));
  }
  cache.insert(index, icon);
  return icon;
}

QList<int> ListImageIndexes() {
  LoadImageResources();
  QList<int> indexes;
  for (const QString& name : QDir(QStringLiteral(":/images")).entryList({QStringLiteral("*.svg")}))
    indexes.append(name.section(u'.', 0, 0).toInt());
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

}  // namespace ui
