// One skin's entry in the store lists of the state record: its cash price and whether it is still locked.
#pragma once

struct StoreItem {
    int price = 0;
    bool locked = false;
    bool operator==(const StoreItem&) const = default;
};
