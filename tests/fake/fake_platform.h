// The fake back end used by the unit tests. Every test starts from ResetFake().
#pragma once

#include "tests/fake/fake_dialog.h"
#include "tests/fake/fake_files.h"
#include "tests/fake/fake_system.h"
#include "tests/fake/fake_window.h"

struct FakePlatform {
    FakeFiles files;
    FakePictures pictures;
    FakeWindow window;
    FakeSystem system;
    FakeDialog dialog;
};

extern FakePlatform fake;

// Fresh fake, fresh run state and fresh window state.
void ResetFake();

// Thrown by the fake FailAndExit so a test can see that the program would end there.
struct FakeExit {
    int status;
};
