// The privacy consent request of Data. The consent service and its form come with the consent work; until
// then the request is only reported, and the consent outcome keeps its defaults (0).
#include "startup/Data.h"

void Data::CheckAndLoadConsent() {
    Step("CheckAndLoadConsent");
}
