/*
 * Forks worker processes, deals them task numbers over pipes and gathers one result line per task.
 * Pool starts the workers, then polls their result pipes until none is left: a complete line goes
 * to the Done callback and brings that worker its next number, while the end of a pipe leads to
 * reaping the process and, if it still held a task, to the Lost callback and a replacement. m_Next
 * is the lowest number not yet handed out, so tasks start in rising order but may finish in
 * another. Make runs in the children, Lost and Done in the caller.
 */
#include "cli/BatchRunner.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ZarvicCli {

namespace {

constexpr std::size_t kNoTask = static_cast<std::size_t>(-1);

// The caller's record of one child, with the caller's ends of both pipes. Copying it does not
// duplicate the descriptors, so one copy alone may close them.
struct Worker {
    pid_t pid = -1;
    int to = -1;   // task numbers, one a line
    int from = -1; // result lines
    std::string buffer;
    std::size_t task = kNoTask;
};

bool Write_All(int fd, const std::string& text)
{
    // A pipe may accept just part of the text, so the loop goes on from the first byte not yet
    // written.
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// One line from fd, byte by byte (task lines are short); false at the end.
bool Read_Line(int fd, std::string& line)
{
    line.clear();
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        // Text without a closing newline counts as the end: if "12" were cut off after "1", task 1
        // must not run by mistake.
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
}

[[noreturn]] void Worker_Main(int from_parent, int to_parent, const Batch_Runner::Make& make)
{
    // The caller ignores SIGPIPE during a run and fork passes that on; the default action lets a
    // worker end when nobody reads its results.
    std::signal(SIGPIPE, SIG_DFL);
    // Standard output carries the caller's result lines only; what the engine prints goes to
    // standard error.
    ::dup2(2, 1);
    std::string line;
    while (Read_Line(from_parent, line)) {
        const std::size_t task = std::stoul(line);
        // The newline marks the end of a result. One inside the text would split it, and the
        // second half would be credited to the worker's next task.
        if (!Write_All(to_parent, make(task) + "\n"))
            break;
    }
    // _exit runs no destructors or exit handlers inherited from the caller, so this stream is
    // flushed by hand.
    std::cerr.flush();
    ::_exit(0);
}

std::string Describe_End(int status)
{
    if (WIFSIGNALED(status))
        return "the worker process was ended by signal " + std::to_string(WTERMSIG(status)) +
               " (" + ::strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status))
        return "the worker process exited with status " + std::to_string(WEXITSTATUS(status));
    return "the worker process ended";
}

class Pool {
public:
    Pool(std::size_t tasks, const Batch_Runner::Make& make, const Batch_Runner::Lost& lost,
         const Batch_Runner::Done& done)
        : m_Tasks(tasks), m_Make(make), m_Lost(lost), m_Done(done)
    {
    }

    void Run(int workers)
    {
        // Each start takes a task at once, so 2 tasks with 8 workers start just 2 processes.
        for (int i = 0; i < workers && m_Next < m_Tasks; ++i)
            if (!Start_Worker())
                break;
        if (m_Workers.empty())
            Lose_Rest("cannot start a worker process: " + std::string(std::strerror(errno)));
        while (!m_Workers.empty())
            Wait();
    }

private:
    bool Start_Worker()
    {
        int to[2], from[2];
        if (::pipe(to) != 0)
            return false;
        if (::pipe(from) != 0) {
            ::close(to[0]);
            ::close(to[1]);
            return false;
        }
        // Text still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::cout.flush();
        const pid_t pid = ::fork();
        if (pid < 0) {
            for (int fd : {to[0], to[1], from[0], from[1]})
                ::close(fd);
            return false;
        }
        // The child also closes its own copies of the caller's ends. With to[1] still open here it
        // would never read the end of its task pipe.
        if (pid == 0) {
            // The other workers' pipes stay theirs: holding them would hide their ends.
            for (const Worker& w : m_Workers) {
                ::close(w.to);
                ::close(w.from);
            }
            ::close(to[1]);
            ::close(from[0]);
            Worker_Main(to[0], from[1], m_Make);
        }
        ::close(to[0]);
        ::close(from[1]);
        Worker w;
        w.pid = pid;
        w.to = to[1];
        w.from = from[0];
        m_Workers.push_back(w);
        Give_Task(m_Workers.back());
        return true;
    }

    void Give_Task(Worker& w)
    {
        if (m_Next >= m_Tasks) {
            if (w.to >= 0)
                ::close(w.to); // the worker ends when it reads the end
            w.to = -1;
            return;
        }
        // Noted before it is sent, so Ended can still report the task if the worker dies before or
        // after reading it.
        w.task = m_Next++;
        // A worker that died meanwhile shows up as the end of its result pipe.
        Write_All(w.to, std::to_string(w.task) + "\n");
    }

    void Lose_Rest(const std::string& reason)
    {
        for (; m_Next < m_Tasks; ++m_Next)
            m_Done(m_Next, m_Lost(m_Next, reason));
    }

    void Wait()
    {
        // Built anew each time because workers come and go; entry i belongs to m_Workers[i].
        std::vector<pollfd> fds;
        for (const Worker& w : m_Workers)
            fds.push_back({w.from, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            return; // EINTR: ask again
        // Goes from the back because Ended erases an entry and may append a new worker: both move
        // only places already visited.
        for (std::size_t i = fds.size(); i-- > 0;)
            if (fds[i].revents != 0)
                Read_From(i);
    }

    void Read_From(std::size_t index)
    {
        Worker& w = m_Workers[index];
        char chunk[4096];
        const ssize_t n = ::read(w.from, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            return;
        if (n <= 0) {
            Ended(index);
            return;
        }
        // A read can stop in the middle of a line. "ab" followed by "c\n" gives the single line
        // "abc", and what follows the last newline waits here for the next read.
        w.buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t end;
        while ((end = w.buffer.find('\n')) != std::string::npos) {
            const std::string line = w.buffer.substr(0, end);
            w.buffer.erase(0, end + 1);
            if (w.task != kNoTask) {
                const std::size_t task = w.task;
                w.task = kNoTask;
                m_Done(task, line);
            }
            Give_Task(w);
        }
    }

    void Ended(std::size_t index)
    {
        // A copy, since the erase would leave a reference pointing at another worker or past the
        // end.
        Worker w = m_Workers[index];
        m_Workers.erase(m_Workers.begin() + static_cast<long>(index));
        ::close(w.from);
        if (w.to >= 0)
            ::close(w.to);
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // An idle worker's end is the normal one: it was given no task because none was left.
        if (w.task == kNoTask)
            return;
        m_Done(w.task, m_Lost(w.task, Describe_End(status)));
        // If no replacement can be started, the remaining workers still take the open tasks. They
        // are given up only when no worker is left.
        if (m_Next < m_Tasks && !Start_Worker() && m_Workers.empty())
            Lose_Rest("cannot start a worker process: " + std::string(std::strerror(errno)));
    }

    std::size_t m_Tasks;
    std::size_t m_Next = 0;
    const Batch_Runner::Make& m_Make;
    const Batch_Runner::Lost& m_Lost;
    const Batch_Runner::Done& m_Done;
    std::vector<Worker> m_Workers;
};

} // namespace

void Batch_Runner::Run(std::size_t tasks, int workers, const Make& make, const Lost& lost,
                       const Done& done)
{
    // A worker that died between two tasks must not take the caller with it when it is sent
    // the next one.
    struct sigaction ignore {}, saved{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &saved);
    Pool pool(tasks, make, lost, done);
    // With 0 workers no process would start and every task would be reported as lost, hence at
    // least one.
    pool.Run(workers < 1 ? 1 : workers);
    ::sigaction(SIGPIPE, &saved, nullptr);
}

} // namespace ZarvicCli
