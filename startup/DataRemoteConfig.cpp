// The dependency check of the event analytics and remote configuration services. Until those services are
// wired the check is only reported; firebaseLoaded stays false, as after a failed check, and the run goes
// on with the stored tuning values.
#include "startup/Data.h"

void Data::FirebaseCheck() {
    Step("FirebaseCheck");
}
