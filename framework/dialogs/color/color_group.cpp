/*
 * Builds group and item links. Each link takes ownership of the rest of its chain, and a new group
 * starts with item 0 remembered.
 */
#include "framework/dialogs/color/color_group.h"

std::unique_ptr<TColorItem> ColorItem(std::string name, uint8_t index, std::unique_ptr<TColorItem> next)
{
    return std::make_unique<TColorItem>(TColorItem{std::move(name), index, std::move(next)});
}

std::unique_ptr<TColorGroup> ColorGroup(std::string name, std::unique_ptr<TColorItem> items,
                                        std::unique_ptr<TColorGroup> next)
{
    return std::make_unique<TColorGroup>(TColorGroup{std::move(name), 0, std::move(items), std::move(next)});
}
