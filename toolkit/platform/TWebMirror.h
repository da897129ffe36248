#pragma once

class QMessageBox;
class QWidget;

// The page's copy of a window's controls in real HTML, which screen readers,
// keyboards and on-screen keyboards use while the canvas shows Qt's
// drawing: labels, edit boxes, buttons, the picture with its description,
// and the error dialog. The page builds the elements; this side tells it what
// the controls are, keeps them in step with Qt, and carries out what is done
// to them.
class TWebMirror {
public:
    // Mirrors the window's controls in its tab order, each label before the
    // first control it labels.
    static void Show(QWidget* window);

    // Tells the page every control's state again, after a command has given
    // the picture a new description.
    static void Refresh();

    // The dialog over the window, until it is finished.
    static void ShowDialog(QMessageBox* box);
};
