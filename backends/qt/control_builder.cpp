#include "backends/qt/control_builder.h"

#include <QPushButton>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "backends/qt/controls.h"
#include "backends/qt/fonts.h"
#include "backends/qt/form_window.h"
#include "backends/qt/text.h"

namespace rivaroz::qt {

namespace {

using ui::ControlDescription;
using ui::ControlKind;

class Builder {
public:
    explicit Builder(FormWindow& window) : window_(window) {}

    ControlMap build() {
        const auto controls = window_.description().controls;
        // Frames first, so that the controls inside them have their parent.
        for (const auto& control : controls) {
            if (control.kind == ControlKind::Frame) add(control);
        }
        for (const auto& control : controls) {
            if (control.kind != ControlKind::Frame) add(control);
        }
        stack(controls);
        order_tabs(controls);
        return std::move(built_);
    }

private:
    int px(int twips) const { return window_.to_pixels(twips); }

    QRect to_pixels(const ui::Rect& rect) const {
        return {px(rect.left), px(rect.top), px(rect.width), px(rect.height)};
    }

    QWidget& container(const ControlDescription& control) {
        if (control.container.empty()) return window_.client_area();
        const auto it = built_.find({std::string(control.container), ui::kNoIndex});
        if (it == built_.end()) {
            throw std::logic_error("container " + std::string(control.container) + " of " + std::string(control.name) +
                                   " is not a frame of " + std::string(window_.description().name));
        }
        return *it->second;
    }

    SurfaceDrawing& drawing_of(QWidget& surface) {
        if (auto* frame = qobject_cast<FrameBox*>(&surface)) return frame->drawing();
        return window_.client_area().drawing();
    }

    void add(const ControlDescription& control) {
        QWidget& parent = container(control);
        const app::ControlRef ref{control.name, control.index};
        const QString caption = to_qstring(control.caption);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ControlKind::Line: {
            const ui::Segment& ends = control.ends;
            drawing_of(parent).add_line(QLine(px(ends.x1), px(ends.y1), px(ends.x2), px(ends.y2)));
            return;
        }
        case ControlKind::Label: widget = new MnemonicLabel(caption, control.transparent, &parent); break;
        case ControlKind::Frame: widget = new FrameBox(caption, &parent); break;
        case ControlKind::ComboBox: {
            auto* combo = new PickComboBox(&parent);
            // The builder is gone by the time the user clicks.
            QObject::connect(combo, &PickComboBox::picked, &window_,
                             [&window = window_, ref] { window.report_click(ref); });
            widget = combo;
            break;
        }
        case ControlKind::CommandButton: {
            auto* button = new QPushButton(caption, &parent);
            QObject::connect(button, &QPushButton::clicked, &window_,
                             [&window = window_, ref] { window.report_click(ref); });
            widget = button;
            break;
        }
        }
        widget->setObjectName(control.index == ui::kNoIndex
                                  ? to_qstring(control.name)
                                  : QStringLiteral("%1(%2)").arg(to_qstring(control.name)).arg(control.index));
        if (control.font) {
            widget->setFont(resolve_font(*control.font));
        } else if (!window_.description().font) {
            widget->setFont(resolve_font(kDefaultControlFont));
        }
        widget->setGeometry(to_pixels(control.bounds));
        built_.emplace(std::pair{std::string(control.name), control.index}, widget);
    }

    QWidget* find(const ControlDescription& control) const {
        const auto it = built_.find({std::string(control.name), control.index});
        return it == built_.end() ? nullptr : it->second;
    }

    // Listed uppermost first. Raising from the last listed to the first leaves
    // the first on top; labels are raised before every windowed control, so
    // they stay beneath all of them.
    void stack(std::span<const ControlDescription> controls) {
        for (const bool windowed : {false, true}) {
            for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
                if (ui::is_windowed(it->kind) != windowed) continue;
                if (QWidget* widget = find(*it)) widget->raise();
            }
        }
    }

    void order_tabs(std::span<const ControlDescription> controls) {
        std::vector<const ControlDescription*> focusable;
        for (const auto& control : controls) {
            if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::CommandButton) {
                focusable.push_back(&control);
            }
        }
        std::ranges::stable_sort(focusable, {}, &ControlDescription::tab_index);
        for (std::size_t i = 1; i < focusable.size(); ++i) QWidget::setTabOrder(find(*focusable[i - 1]), find(*focusable[i]));
        if (!focusable.empty()) find(*focusable.front())->setFocus();
    }

    FormWindow& window_;
    ControlMap built_;
};

}  // namespace

ControlMap build_controls(FormWindow& window) { return Builder(window).build(); }

}  // namespace rivaroz::qt
