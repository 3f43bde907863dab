// The yardstick of the start-up benchmark: a bare Qt program showing a main
// window with one label, in the font of the program's forms. Prints the
// wall-clock times (ns since the epoch) of its first and its last paint on the
// screen, then exits.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>

#include "painted_probe.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    window.setFont(font);
    window.setCentralWidget(new QLabel(QString::fromUtf8("Сумма прописью"), &window));
    window.resize(629, 270);
    const tarilon::bench::PaintedProbe probe(window, [] { return true; });
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
