#pragma once
#include <functional>

/// Runs `run` and returns its exit status. An error it throws becomes one line on standard error and the status:
/// 2 for a bad script line, 1 for a bad asset or any other error.
int RunReportingErrors(const std::function<int()>& run);
