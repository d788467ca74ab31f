#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <sys/types.h>

namespace ZarvicImage {

// Encodes frames into an .mp4 (H.264, yuv420p; odd sizes padded to even with white) or a
// looping .gif by running the ffmpeg program with an argument vector (no shell) and streaming
// raw frames through a pipe, so only one frame is held at a time. ffmpeg writes a temporary
// file beside the target, which replaces the target only when Close succeeds; an encoder
// that is aborted or destroyed while open removes it.
class QVCVideoEncoder {
public:
    QVCVideoEncoder() = default;
    QVCVideoEncoder(const QVCVideoEncoder&) = delete;
    QVCVideoEncoder& operator=(const QVCVideoEncoder&) = delete;
    ~QVCVideoEncoder();

    // Whether the target's extension names a video this class writes.
    static bool is_Video_File(const std::string& path);
    // The ffmpeg program on PATH; empty when there is none.
    static std::string Find_Ffmpeg();

    bool Open(const std::string& target, int width, int height, double fps, std::string& error);
    // One blue-green-red frame of the size given to Open.
    bool Write(const cv::Mat& frame, std::string& error);
    bool Close(std::string& error);
    void Abort();
    bool is_Open() const { return m_Pid > 0; }
    int Frames() const { return m_Frames; }

private:
    bool Finish(bool keep, std::string& error);

    pid_t m_Pid = -1;
    int m_Input = -1;  // frames to ffmpeg
    int m_Errors = -1; // ffmpeg's error lines
    int m_Width = 0, m_Height = 0, m_Frames = 0;
    std::string m_Target, m_Temporary;
};

} // namespace ZarvicImage
