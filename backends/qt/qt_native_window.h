/*
 * Declares the core's handle on one Qt window. Member order matters: window_ is initialised first,
 * because plan_ is built from the window's logical DPI. controls_ comes last and is filled by plan
 * position. The private combo lookup serves the list calls, while control serves any control.
 */
#pragma once

#include <QComboBox>
#include <QWidget>
#include <vector>

#include "app/backend.h"
#include "backends/qt/top_level_widget.h"
#include "ui/realisation_plan.h"

namespace rivaroz::qt {

// The core's handle on a TopLevelWidget and its controls.
class QtNativeWindow final : public app::NativeWindow {
public:
    QtNativeWindow(const ui::WindowDescription& description, app::WindowEvents& events);
    ~QtNativeWindow() override;
    QtNativeWindow(const QtNativeWindow&) = delete;
    QtNativeWindow& operator=(const QtNativeWindow&) = delete;

    TopLevelWidget& widget() const { return *window_; }

    void show_and_activate() override;
    void hide() override;
    bool is_visible() const override;
    void set_control_visible(app::ControlRef control, bool visible) override;
    void append_list_entry(app::ControlRef combo, std::string_view entry) override;
    std::string list_entry(app::ControlRef combo, int row) const override;
    std::string control_text(app::ControlRef control) const override;
    void set_control_text(app::ControlRef control, std::string_view text) override;

    QWidget& control(app::ControlRef ref) const;

private:
    // Looks up through the plan's combo positions, so callers must name a combo box.
    QComboBox& combo(app::ControlRef ref) const;

    // Released through deleteLater in the destructor, not by delete.
    TopLevelWidget* window_;
    // Must stay declared after window_, because its initialiser reads window_.
    ui::RealisationPlan plan_;
    std::vector<QWidget*> controls_;  // by plan position; nullptr for a Line
};

}  // namespace rivaroz::qt
