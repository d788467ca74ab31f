#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace ZarvicCli {

// Runs tasks 0..n-1 in worker processes, each taking the next task when it has finished one,
// so a worker keeps what it made for the first (its OpenGL contexts) for the next. The
// calling process only hands out tasks and collects their result lines; it never draws, so
// forking it is safe. A worker that dies loses only the task it had: that task is reported
// with Lost's line and a new worker takes the rest.
class Batch_Runner {
public:
    // In a worker: the task's result as one line (without the newline).
    using Make = std::function<std::string(std::size_t task)>;
    // In the caller: the result line of a task whose worker ended without giving one.
    using Lost = std::function<std::string(std::size_t task, const std::string& reason)>;
    // In the caller, as results arrive.
    using Done = std::function<void(std::size_t task, const std::string& line)>;

    static void Run(std::size_t tasks, int workers, const Make& make, const Lost& lost,
                    const Done& done);
};

} // namespace ZarvicCli
