// The dependency check of the event analytics and remote configuration services, and the remote fetch.
// The check answers on a worker thread; its whole continuation is handed to the main thread, which
// alone makes and destroys objects, so firebaseLoaded and the fetch start there.
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "startup/Data.h"
#include "startup/FirebaseRemote.h"

void Data::FirebaseCheck() {
    Step("FirebaseCheck");
    pf::IRemoteConfig* service = engine().services().remoteConfig;
    if (!service) {
        pf::Log::Error("Data: no remote configuration service; the run goes on without it");
        return;
    }
    engine().services().trace->Emit("remote_config", {{"step", "check"}});
    service->CheckAndFixDependenciesAsync([this](pf::DependencyStatus status) {
        pf::ThreadDispatcher::Enqueue([this, status] { OnDependenciesChecked(status); });
    });
}

void Data::OnDependenciesChecked(pf::DependencyStatus status) {
    pf::Services& services = engine().services();
    services.trace->Emit("remote_config",
                         {{"step", "checked"}, {"status", pf::DependencyStatusName(status)}});
    if (status != pf::DependencyStatus::Available) {
        pf::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       pf::DependencyStatusName(status));
    } else {
        firebaseLoaded = true;
        FirebaseRemote::Instance().FetchDataAsync();
    }
    if (services.eventAnalytics) services.eventAnalytics->SetAnalyticsCollectionEnabled(true);
}

void Data::FetchRemoteData() {
    if (firebaseLoaded) FirebaseRemote::Instance().FetchDataAsync();
}
