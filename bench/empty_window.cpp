// An empty window of the program's size, started as the program starts
// its own: the least that start-up, idle CPU and memory of a Qt Widgets
// window cost here, to set the program's figures against.

#include <QApplication>
#include <QWidget>

int main(int, char** argv)
{
    int no_arguments = 1;
    QApplication app(no_arguments, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty Qt window"));
    window.setFixedSize(636, 538);
    window.show();
    window.activateWindow();
    return app.exec();
}
