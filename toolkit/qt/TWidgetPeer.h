#pragma once

#include "TControl.h"
#include "TForm.h"
#include "TPaintBox.h"

#include <QImage>
#include <QWidget>

#include <memory>

// A control's or a form's widget in the Qt widget set. The form's widget
// owns its controls' widgets, as Qt's parents do.
class TWidgetPeer {
public:
    explicit TWidgetPeer(QWidget* widget) : Widget(widget) {}

    QWidget* const Widget;
};

// The Qt widget behind a control or a form, for the Qt widget set itself and
// for what tests it.
inline QWidget* QtWidget(const TControl* control) { return control->Peer().Widget; }
inline QWidget* QtWidget(const TForm* form) { return form->Peer().Widget; }
inline QWidget* QtWidget(const std::unique_ptr<TControl>& control) { return control->Peer().Widget; }

// The picture a paint box shows, as drawn so far.
const QImage& QtPicture(const TPaintBox* box);
