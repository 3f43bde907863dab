// The yardstick of the start-up benchmark: a bare Qt program showing a main
// window with one label, in the font of the program's forms. Prints the wall-clock time (ns since the epoch) once the
// window has been painted, then exits.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

class Window : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override {
        QMainWindow::paintEvent(event);
        if (!reported_) {
            reported_ = true;
            // After the paint has reached the screen.
            QTimer::singleShot(0, [] {
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Window window;
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    window.setFont(font);
    window.setCentralWidget(new QLabel(QString::fromUtf8("Сумма прописью"), &window));
    window.resize(629, 270);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
