// SPDX-License-Identifier: MIT
#pragma once
// The start-up that every process showing the preview goes through, the program and its tests
// and benchmarks alike: the web engine prepared, then the toolkit's application object, named
// as the program is and speaking the window's language. The object lives as long as this one.

#include "platform/application.h"

namespace vorlanta {

class ToolkitStart {
 public:
  // `argc` and `argv` as the application object takes them: both must outlive this object.
  ToolkitStart(int& argc, char** argv);
  ToolkitStart(const ToolkitStart&) = delete;
  ToolkitStart& operator=(const ToolkitStart&) = delete;

 private:
  // Made first: what the engine needs before the application object exists.
  struct EnginePrepared {
    EnginePrepared();
  };
  EnginePrepared engine_;
  platform::Application application_;
};

}  // namespace vorlanta
