#pragma once

#include <QString>
#include <QWidget>

// An invisible notification beside a paint box. A screen reader speaks the
// description of an object only while it has the focus, which a paint box
// never has; a notification that appears it speaks whatever has the focus,
// so the new description is announced by showing it here.
class TAnnouncementWidget : public QWidget {
public:
    explicit TAnnouncementWidget(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
        hide();
    }

    void Announce(const QString& name, const QString& text)
    {
        setAccessibleName(name);
        setAccessibleDescription(text);
        // Appearing is what is announced, so the notification leaves first.
        hide();
        show();
    }
};
