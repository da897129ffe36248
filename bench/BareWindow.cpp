// A window of Form1's size holding one label, one edit box and one button,
// and nothing else: what any Qt Widgets program with text pays to start.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare");
    window.move(201, 2);
    window.resize(1341, 989);
    QLabel label("Label", &window);
    label.setGeometry(920, 104, 230, 21);
    QLineEdit edit(&window);
    edit.setGeometry(992, 144, 88, 28);
    QPushButton button("Button", &window);
    button.setGeometry(952, 192, 173, 50);
    window.show();
    return QApplication::exec();
}
