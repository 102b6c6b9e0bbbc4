// The stores' host on the gameplay screen: forwards each operation to the screen running at the time of
// the call (UIManager::Instance, GameManager::Instance, the board's Controller), so it lives for the
// whole program and a reward paid after a screen load reaches the new screen. With no screen running,
// the balances are still kept in the record.
#pragma once
#include "store/StoreHost.h"

StoreHost& ScreenStoreHost();
