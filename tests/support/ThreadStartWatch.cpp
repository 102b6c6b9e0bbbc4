// In a build without threads the game starts none: every thread the C++ library starts (std::thread,
// std::async) is counted here, and a test during which the count grows fails, except the few tests that
// start threads of their own on purpose. Threads other libraries start (SDL's audio thread of the dummy
// device) are not the game's and are not counted. Linked only into the tests that run without threads.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "platform/core/Background.h"

namespace {

std::atomic<int> fromCxxLibrary{0};

// The tests whose own code starts threads: a producer thread against the dispatcher, booking from another
// thread, an open that may block, the threaded executor itself, a board search on a worker of its own.
bool StartsItsOwn(const ::testing::TestInfo& t) {
    const std::string suite = t.test_suite_name(), name = t.name();
    const std::string full = suite + "." + name;
    const size_t cut = name.rfind('/');
    return suite == "ThreadDispatcher" || suite == "ThreadStartWatch" || suite == "BoardSearchThread" ||
           full == "StandInRepliesTest.AnswersBookedAfterTheListRanEmptyStillCome" ||
           full == "FilePreferencesTest.NamedPipeInPlaceOfTheFileDoesNotHoldUpTheStart" ||
           (suite == "Both/Executors" && cut != std::string::npos && name.substr(cut + 1) == "Threaded");
}

class ThreadStartCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { before_ = fromCxxLibrary.load(); }
    void OnTestEnd(const ::testing::TestInfo& t) override {
        const int started = fromCxxLibrary.load() - before_;
        if (started > 0 && !StartsItsOwn(t))
            ADD_FAILURE() << started << " thread(s) started in a build without threads";
    }
    int before_ = 0;
};

[[maybe_unused]] const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ThreadStartCheck);
    return true;
}();

}  // namespace

// Every thread of the process is made here first; the ones the C++ library asks for are counted.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    Dl_info caller{};
    if (dladdr(__builtin_return_address(0), &caller) && caller.dli_fname &&
        std::strstr(caller.dli_fname, "libstdc++"))
        ++fromCxxLibrary;
    return real(thread, attr, start, arg);
}

// This program runs without threads, and the watch sees a thread started through the C++ library.
TEST(ThreadStartWatch, TheProgramHasNoThreadsAndTheWatchSeesOne) {
    EXPECT_FALSE(pf::BuildHasThreads());
    EXPECT_FALSE(pf::Background().threaded());
    const int before = fromCxxLibrary.load();
    std::thread([] {}).join();
    EXPECT_EQ(fromCxxLibrary.load(), before + 1);
}
