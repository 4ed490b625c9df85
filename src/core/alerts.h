#pragma once
#include <string>
#include <vector>

namespace ui {

// A modal alert: message text, informative text and its buttons. With no
// buttons the toolkit's single default button is shown.
struct Alert {
    std::string message;
    std::string informative;
    std::vector<std::string> buttons;

    bool operator==(const Alert&) const = default;
};

// Response of the first button, as the toolkit numbers them.
constexpr int kFirstButtonResponse = 1000;
// The alert was closed without a button (Escape, the close control).
constexpr int kDismissedResponse = 0;

class Alerts {
public:
    virtual ~Alerts() = default;
    // Runs the alert modally; returns kFirstButtonResponse + index of the
    // button pressed. No reader data is handled while it is open.
    virtual int runModal(const Alert& alert) = 0;
};

}  // namespace ui
