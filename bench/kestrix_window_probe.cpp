// What the toolkit itself costs to start on this display: a window of the viewer's size is shown,
// grabbed to a PNG once it has been painted for the first time, and the program ends.
//
//   kestrix_window_probe PNG

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

// The viewer's frame is 630 by 570 and gives its view 70 less in height.
constexpr int kViewerWidth = 630;
constexpr int kViewerHeight = 500;

class ProbeWindow : public QWidget {
 public:
  explicit ProbeWindow(QString pngPath) : m_pngPath(std::move(pngPath)) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (m_painted) return;
    m_painted = true;
    QTimer::singleShot(0, this, [this] {
      grab().save(m_pngPath, "PNG");
      QApplication::quit();
    });
  }

 private:
  QString m_pngPath;
  bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) return 2;
  ProbeWindow window(QString::fromLocal8Bit(argv[1]));
  window.setWindowTitle("Kestrix");
  window.resize(kViewerWidth, kViewerHeight);
  window.show();
  return application.exec();
}
