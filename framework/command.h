// Command routing: command targets, tables of {id range, handler, update
// handler}, and CCmdUI, through which an update handler sets the enabled
// and checked state of whatever shows the command (menu item, tool button).
//
// Menus, toolbars and hotkeys all reach a command through OnCmdMsg, so one
// handler and one enable/check rule serve them all.
#pragma once

#include <windows.h>

#include <cstddef>

class CCmdUI {
public:
    explicit CCmdUI(UINT id) : id_(id) {}
    virtual ~CCmdUI() = default;

    UINT Id() const { return id_; }

    virtual void Enable(bool on = true) { enabled_ = on; }
    // 0 unchecked, 1 checked.
    virtual void SetCheck(int check = 1) { checked_ = check; }

    bool IsEnabled() const { return enabled_; }
    int Checked() const { return checked_; }

private:
    UINT id_;
    bool enabled_ = true;
    int checked_ = 0;
};

// Applies the state to one item of a menu (by position).
class CMenuCmdUI : public CCmdUI {
public:
    CMenuCmdUI(HMENU menu, UINT position, UINT id) : CCmdUI(id), menu_(menu), position_(position) {}
    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;

private:
    HMENU menu_;
    UINT position_;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // With ui == nullptr runs the handler of command `id`; with a CCmdUI
    // runs its update handler. True when a handler was found, here or in a
    // target this one routes to.
    virtual bool OnCmdMsg(UINT id, CCmdUI* ui) { return HandleOwnCommand(id, ui); }

protected:
    // This object's own table; classes with commands override it.
    virtual bool HandleOwnCommand(UINT /*id*/, CCmdUI* /*ui*/) { return false; }
};

// One row of a command table: the ids first..last, a handler (with or
// without the id) and an update handler. Any of the three may be absent.
template <class T>
struct CommandEntry {
    UINT first;
    UINT last;
    void (T::*onCommand)() = nullptr;
    void (T::*onCommandId)(UINT) = nullptr;
    void (T::*onUpdate)(CCmdUI*) = nullptr;
};

template <class T>
constexpr CommandEntry<T> OnCommand(UINT id, void (T::*handler)(), void (T::*update)(CCmdUI*) = nullptr)
{
    return {id, id, handler, nullptr, update};
}
template <class T>
constexpr CommandEntry<T> OnCommandRange(UINT first, UINT last, void (T::*handler)(UINT),
                                         void (T::*update)(CCmdUI*) = nullptr)
{
    return {first, last, nullptr, handler, update};
}
template <class T>
constexpr CommandEntry<T> OnUpdate(UINT id, void (T::*update)(CCmdUI*))
{
    return {id, id, nullptr, nullptr, update};
}

// Looks `id` up in a table. A command: runs the first handler found. An
// update: runs the update handler; a command that has a handler but no
// update handler is simply enabled.
template <class T, std::size_t N>
bool DispatchCommand(T* target, const CommandEntry<T> (&table)[N], UINT id, CCmdUI* ui)
{
    bool hasHandler = false;
    for (const CommandEntry<T>& entry : table) {
        if (id < entry.first || id > entry.last)
            continue;
        if (!ui) {
            if (entry.onCommand) {
                (target->*entry.onCommand)();
                return true;
            }
            if (entry.onCommandId) {
                (target->*entry.onCommandId)(id);
                return true;
            }
            continue;
        }
        if (entry.onUpdate) {
            (target->*entry.onUpdate)(ui);
            return true;
        }
        hasHandler = hasHandler || entry.onCommand || entry.onCommandId;
    }
    if (ui && hasHandler) {
        ui->Enable(true);
        return true;
    }
    return false;
}
