#include "ui/ImageList.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <memory>

// Resources of a static library are registered by hand, outside any namespace.
static void LoadImageResources() {
  static const bool loaded = [] {
    Q_INIT_RESOURCE(main_images);
    return true;
  }();
  (void)loaded;
}

namespace {

// Draws the SVG at the size asked for; disabled buttons show it faded. The SVG is parsed once
// and each size and look drawn once: buttons ask for their pixmap on every paint, and drawing
// the SVG anew each time made a repaint of a row of buttons take many milliseconds.
class SvgImageEngine : public QIconEngine {
 public:
  explicit SvgImageEngine(QByteArray svg) : svg_(std::move(svg)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    if (mode == QIcon::Disabled) painter->setOpacity(0.4);
    Renderer().render(painter, QRectF(rect));
    painter->restore();
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const bool faded = mode == QIcon::Disabled;
    const quint64 key = (quint64(quint32(size.width())) << 33) |
                        (quint64(quint32(size.height())) << 1) | (faded ? 1 : 0);
    if (const auto it = pixmaps_.constFind(key); it != pixmaps_.constEnd()) return *it;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    painter.end();
    // A few sizes per image at most; a scaled window asking for ever new ones starts afresh.
    if (pixmaps_.size() >= kKeptPixmaps) pixmaps_.clear();
    return pixmaps_[key] = QPixmap::fromImage(image);
  }
  QIconEngine* clone() const override { return new SvgImageEngine(svg_); }
  bool isNull() override { return svg_.isEmpty(); }

 private:
  static constexpr int kKeptPixmaps = 8;
  QSvgRenderer& Renderer() {
    if (!renderer_) renderer_ = std::make_unique<QSvgRenderer>(svg_);
    return *renderer_;
  }
  QByteArray svg_;
  std::unique_ptr<QSvgRenderer> renderer_;
  QHash<quint64, QPixmap> pixmaps_;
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
