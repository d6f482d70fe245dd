// A screen's option list as the test sees it drawn: the first menu control
// of the running screen, and for each row its label, the text of the column
// beside it and the text the row's current choice reads (blank for an item
// without choices).  During a whole-program run a task on the game thread
// keeps each look of the watched screens' option lists that differs from
// the one before.
#pragma once

#include "frontend/controls.h"
#include "frontend/list.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "platform/task.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace support {

struct MenuColumns {
    int32_t columns = 0;
    std::vector<std::string> labels, shown, choices; // per visible row

    bool operator==(const MenuColumns&) const = default;
};

// The first menu control among the screen's controls; null none.
inline MenuState* shownmenu()
{
    if (!UI_manager) return nullptr;
    for (Control* control = UI_manager->controls; control; control = control->next)
        if (control->type == UI_MENU) return static_cast<MenuState*>(control->data);
    return nullptr;
}

// The texts of the menu's rows in its prim's string table (the menu at its
// top row).
inline MenuColumns menucolumns(const MenuState* menu)
{
    MenuColumns look;
    look.columns = menu->list.columns;
    const int32_t rows = std::min<int32_t>(menu->count, menu->menuspec->visiblerows);
    auto slot = [&](int32_t column, int32_t row) {
        const char* text = menu->list.strings->texts[menu->columnstarts[column] + row - 1];
        return std::string(text ? text : "");
    };
    for (int32_t row = 0; row < rows; row++) {
        const MenuItem& item = menu->menuspec->items[row];
        look.labels.push_back(slot(0, row));
        look.shown.push_back(slot(1, row));
        const bool choice = (item.kind & UI_ITEMCHOICE) && item.choices && item.choices->count;
        look.choices.push_back(choice ? item.choices->entries[item.choices->current].text : "");
    }
    return look;
}

// The looks of a watched screen's option list, in the order they changed.
struct MenuWatch {
    const char* title; // the screen's descriptor title
    std::vector<MenuColumns> looks = {};
};

inline std::vector<MenuWatch>* menuwatches = nullptr;

inline void menuwatchtask(Task*)
{
    if (menuwatches == nullptr || SCREEN_manager == nullptr || SCREEN_manager->state != SCREEN_RUNNING) return;
    const ScreenDescriptor* current = SCREEN_current();
    const MenuState* menu = shownmenu();
    if (current == nullptr || current->title == nullptr || menu == nullptr || menu->list.strings == nullptr) return;
    for (MenuWatch& watch : *menuwatches) {
        if (std::strcmp(current->title, watch.title) != 0) continue;
        MenuColumns look = menucolumns(menu);
        if (watch.looks.empty() || !(watch.looks.back() == look)) watch.looks.push_back(std::move(look));
    }
}

// Watches from the next frame on (on the game thread: from a prepare routine
// or, in a game, once its start has emptied the task list); the watches must
// outlive the run.
inline void menuwatch(std::vector<MenuWatch>* watches)
{
    menuwatches = watches;
    TASK_removebyroutine(menuwatchtask);
    TASK_add(menuwatchtask, 1, 0);
}

} // namespace support
