#pragma once

#include <QLabel>

#include <vector>

// The widget of a label, which knows every control it labels: Qt's own
// buddy is only one.
class TLabelWidget : public QLabel {
public:
    using QLabel::QLabel;

    std::vector<QWidget*> Targets;
};
