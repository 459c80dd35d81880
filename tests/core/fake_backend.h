/*
 * FakeBackend hands out FakeWindow objects that hold a reference back to it, so the backend must
 * outlive every window it realises. Each window adds one to live_windows when it is built. When
 * its owner lets it go, it takes that one off and logs "destroy", which makes the moment and order
 * of unloading visible in the log. Control texts and list entries live inside each window under a
 * key made from the control's name and index, and they are lost with the window. The event loop
 * returns at once, so tests drive events by calling the registry themselves.
 */
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/backend.h"

namespace rivaroz::testing {

// A back end without a toolkit: its windows are a visibility flag and their
// controls' values, and everything done to them is written to one log that
// the tests' handlers write to as well ("realise A", "show A", "hide A",
// "destroy A", "quit 0").
class FakeBackend final : public app::Backend {
public:
    std::unique_ptr<app::NativeWindow> realise(const ui::WindowDescription& description,
                                               app::WindowEvents&) override
    {
        log.push_back("realise " + std::string(description.name));
        return std::make_unique<FakeWindow>(std::string(description.name), *this);
    }
    void show_error(std::string_view message) override
    {
        log.push_back("error " + std::string(message));
    }
    // Returns 0 at once without dispatching anything; the entry only marks in the log where the
    // loop would have begun.
    int run_event_loop() override
    {
        log.emplace_back("event loop");
        return 0;
    }
    // Only logs the exit code; nothing stops, since no loop is running.
    void quit_event_loop(int exit_code) override
    {
        log.push_back("quit " + std::to_string(exit_code));
    }

    // Windows realised and not yet destroyed.
    int live_windows = 0;
    std::vector<std::string> log;

private:
    class FakeWindow final : public app::NativeWindow {
    public:
        FakeWindow(std::string name, FakeBackend& backend)
            : name_(std::move(name)), backend_(backend)
        {
            ++backend_.live_windows;
        }
        ~FakeWindow() override
        {
            --backend_.live_windows;
            backend_.log.push_back("destroy " + name_);
        }

        void show_and_activate() override
        {
            visible_ = true;
            backend_.log.push_back("show " + name_);
        }
        void hide() override
        {
            visible_ = false;
            backend_.log.push_back("hide " + name_);
        }
        bool is_visible() const override { return visible_; }

        void set_control_visible(app::ControlRef control, bool visible) override
        {
            backend_.log.push_back((visible ? "reveal " : "conceal ") + name_ + " " + key(control));
        }
        void append_list_entry(app::ControlRef combo, std::string_view entry) override
        {
            lists_[key(combo)].emplace_back(entry);
        }
        // Throws logic_error for a combo that never got an entry, and out_of_range from at for a
        // row past the end.
        std::string list_entry(app::ControlRef combo, int row) const override
        {
            const auto list = lists_.find(key(combo));
            if (list == lists_.end()) throw std::logic_error("no list " + key(combo));
            return list->second.at(static_cast<std::size_t>(row));
        }
        // A control whose text was never set reads as an empty string.
        std::string control_text(app::ControlRef control) const override
        {
            const auto text = texts_.find(key(control));
            return text == texts_.end() ? std::string() : text->second;
        }
        void set_control_text(app::ControlRef control, std::string_view text) override
        {
            texts_[key(control)] = std::string(text);
        }

    private:
        // For example {"Label3", 7} gives "Label3(7)", so the same name with another index is a
        // different control.
        static std::string key(app::ControlRef control)
        {
            return std::string(control.name) + "(" + std::to_string(control.index) + ")";
        }

        std::string name_;
        FakeBackend& backend_;
        bool visible_ = false;
        std::map<std::string, std::vector<std::string>> lists_;
        std::map<std::string, std::string> texts_;
    };
};

}  // namespace rivaroz::testing
