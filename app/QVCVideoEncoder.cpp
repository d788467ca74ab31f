/*
 * Turns a sequence of equally sized pictures into a video by feeding raw pixels to an ffmpeg child
 * process. Open starts the child with one pipe for frames and one for its error text, Write pushes
 * frames into the first, and Close or Abort ends the run through Finish. Finish is the one place
 * that closes the pipes, reaps the child and decides what becomes of the temporary file. The
 * process id doubles as the open flag, so Write and Close are refused before a successful Open and
 * after any Finish.
 */
#include "app/QVCVideoEncoder.h"

#include "utils/QVAtomicFile.h"
#include "utils/QVFileExtension.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ZarvicImage {

namespace fs = std::filesystem;

namespace {

// The input options must describe exactly the bytes Write sends: bgr24 rows of the given width,
// with no header. Since standard input carries the frames, -nostdin keeps ffmpeg from reading
// commands there. The explicit -f before the output makes the format independent of the temporary
// file's name.
std::vector<std::string> Arguments(const std::string& ffmpeg, const std::string& format,
                                   int width, int height, double fps, const std::string& output)
{
    std::ostringstream size, rate;
    size << width << "x" << height;
    // Seventeen digits carry a double over unchanged: 1000.0 / 30 is passed as 33.333333333333336,
    // where the default precision would give 33.3333.
    rate.precision(17);
    rate << fps;
    std::vector<std::string> args = {ffmpeg, "-nostdin", "-hide_banner", "-loglevel", "error",
                                     "-y", "-f", "rawvideo", "-pix_fmt", "bgr24", "-s",
                                     size.str(), "-framerate", rate.str(), "-i", "pipe:0"};
    // For a 641x481 picture the pad filter gives 642x482, as ceil(641/2)*2 = 642; the picture
    // stays at the top left and the white goes to the right and bottom edges.
    if (format == "mp4") {
        // H.264 in yuv420p needs even sides; browsers need the index at the front.
        args.insert(args.end(), {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2:0:0:white", "-c:v",
                                 "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt",
                                 "yuv420p", "-movflags", "+faststart", "-f", "mp4"});
    } else {
        // Black and white pictures need no palette search; grey keeps the scene's shades.
        args.insert(args.end(), {"-pix_fmt", "gray", "-loop", "0", "-f", "gif"});
    }
    args.push_back(output);
    return args;
}

// A pipe may take only part of the data, so the loop goes on from the first byte not yet taken.
bool Write_All(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Returns at end of file, which comes only once every write end of the pipe is closed, normally
// when the child exits.
std::string Read_All(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// The first line of ffmpeg's complaint, for a one-line error.
std::string First_Line(const std::string& text)
{
    const std::string line = text.substr(0, text.find('\n'));
    return line.empty() ? "no reason given" : line;
}

} // namespace

QVCVideoEncoder::~QVCVideoEncoder() { Abort(); }

bool QVCVideoEncoder::is_Video_File(const std::string& path)
{
    const std::string ext = QVUtils::Lower_Extension(path);
    return ext == ".mp4" || ext == ".gif";
}

std::string QVCVideoEncoder::Find_Ffmpeg()
{
    const char* path = std::getenv("PATH");
    // An empty entry in PATH stands for the current directory, by the usual shell rule.
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / "ffmpeg";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return "";
}

bool QVCVideoEncoder::Open(const std::string& target, int width, int height, double fps,
                           std::string& error)
{
    // Reopening drops a video still in progress together with its temporary file.
    Abort();
    if (!is_Video_File(target)) {
        error = "not a video file name: " + target;
        return false;
    }
    // Written as a negation so that a NaN rate is refused as well.
    if (width < 1 || height < 1 || !(fps > 0.0)) {
        error = "bad frame size or rate";
        return false;
    }
    const std::string ffmpeg = Find_Ffmpeg();
    if (ffmpeg.empty()) {
        error = "the ffmpeg program is not installed (Debian package ffmpeg)";
        return false;
    }
    m_Target = target;
    m_Temporary = QVUtils::Temporary_Path_Beside(target);
    // The extension check above guarantees a leading dot to cut off: ".mp4" becomes "mp4".
    const std::vector<std::string> args = Arguments(
        ffmpeg, QVUtils::Lower_Extension(target).substr(1), width, height, fps, m_Temporary);

    int input[2], errors[2];
    // Close-on-exec keeps the parent's pipe ends out of ffmpeg. If it inherited the write end of
    // its own input, it would never see the end of the frames. The copies made by dup2 do not
    // carry the flag and survive the exec.
    if (::pipe2(input, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }
    // Built before the fork, so the child has no memory to allocate between fork and exec.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    // The child gets the frames as standard input and the error pipe as standard error. Exit code
    // 127 tells Finish that the exec failed.
    if (pid == 0) {
        ::dup2(input[0], 0);
        ::dup2(errors[1], 2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(errors[1]);
    if (pid < 0) {
        error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
        ::close(input[1]);
        ::close(errors[0]);
        return false;
    }
    // A dead encoder must turn into an error, not kill the program on the next write.
    std::signal(SIGPIPE, SIG_IGN);
    // Set only after everything has succeeded, so a failed Open leaves is_Open false.
    m_Pid = pid;
    m_Input = input[1];
    m_Errors = errors[0];
    m_Width = width;
    m_Height = height;
    m_Frames = 0;
    return true;
}

bool QVCVideoEncoder::Write(const cv::Mat& frame, std::string& error)
{
    if (!is_Open()) {
        error = "the video is not open";
        return false;
    }
    if (frame.cols != m_Width || frame.rows != m_Height || frame.type() != CV_8UC3) {
        error = "a frame of another size or type than the video";
        return false;
    }
    // Sent row by row because a cv::Mat may have gaps between its rows; a row 640 pixels wide is
    // 1920 bytes.
    for (int row = 0; row < frame.rows; ++row)
        if (!Write_All(m_Input, frame.ptr<unsigned char>(row), static_cast<std::size_t>(m_Width) * 3)) {
            // The encoder is gone; its own reason says more than the broken pipe.
            Finish(false, error);
            return false;
        }
    ++m_Frames;
    return true;
}

bool QVCVideoEncoder::Close(std::string& error)
{
    if (!is_Open()) {
        error = "the video is not open";
        return false;
    }
    return Finish(true, error);
}

// The child has not been waited for yet, so its id is still valid even if it has already exited.
void QVCVideoEncoder::Abort()
{
    if (!is_Open())
        return;
    ::kill(m_Pid, SIGTERM);
    std::string ignored;
    Finish(false, ignored);
}

// The order matters: closing the input tells ffmpeg that the frames are over, and reading its
// errors to the end before waiting keeps it from blocking on a full error pipe.
bool QVCVideoEncoder::Finish(bool keep, std::string& error)
{
    ::close(m_Input);
    m_Input = -1;
    const std::string complaint = Read_All(m_Errors);
    ::close(m_Errors);
    m_Errors = -1;
    int status = 0;
    while (::waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_Pid = -1;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok)
        error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "cannot run ffmpeg"
                                                                 : "ffmpeg: " + First_Line(complaint);
    // Only a clean exit with keep set replaces the target; otherwise the temporary file is removed
    // and the target is left as it was.
    if (ok && keep)
        return QVUtils::Commit_Temporary(m_Temporary, m_Target, &error);
    std::remove(m_Temporary.c_str());
    return ok && keep;
}

} // namespace ZarvicImage
