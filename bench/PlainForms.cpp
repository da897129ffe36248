// The program's two windows built with plain Qt Widgets: the same controls
// at the same places, with the same captions and colours, the first window
// shown and the second left hidden. What start-up costs without the
// toolkit layer, the layouts, the accessibility and the signal handling.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace {

const QColor ActiveCaption(185, 209, 234);
const QColor InactiveCaption(215, 228, 242);

void Label(QWidget& window, const char* caption, int left, int top, int width, int height)
{
    auto* label = new QLabel(QString::fromUtf8(caption), &window);
    label->setGeometry(left, top, width, height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ActiveCaption);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

void Edit(QWidget& window, int left, int top, int width, int height)
{
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(left, top, width, height);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, InactiveCaption);
    edit->setPalette(palette);
}

void Button(QWidget& window, const char* caption, int left, int top, int width, int height)
{
    (new QPushButton(QString::fromUtf8(caption), &window))->setGeometry(left, top, width, height);
}

void PaintArea(QWidget& window, int left, int top)
{
    (new QWidget(&window))->setGeometry(left, top, 800, 800);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget form1;
    form1.setWindowTitle("Form1");
    form1.move(201, 2);
    form1.resize(1341, 989);
    PaintArea(form1, 48, 56);
    Label(form1, "Коэффициент масштабирования", 920, 104, 230, 21);
    Edit(form1, 992, 144, 88, 28);
    Button(form1, "Масштабировать", 952, 192, 173, 50);
    Label(form1, "Угол поворота", 992, 352, 104, 21);
    Edit(form1, 992, 392, 99, 28);
    Button(form1, "Повернуть", 952, 448, 177, 48);
    Label(form1, "Координаты смещения", 968, 608, 164, 21);
    Edit(form1, 944, 648, 88, 28);
    Edit(form1, 1056, 648, 90, 28);
    Button(form1, "Сдвинуть", 965, 704, 164, 50);

    QWidget form2;
    form2.setWindowTitle("Form2");
    form2.move(183, 69);
    form2.resize(992, 1008);
    PaintArea(form2, 88, 56);
    Label(form2, "R=", 112, 880, 20, 21);
    Edit(form2, 152, 880, 78, 28);
    Button(form2, "Построить", 656, 872, 157, 41);

    form1.show();
    return QApplication::exec();
}
