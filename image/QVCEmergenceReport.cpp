/*
 * Turns a picture, its object mask and a shaded render into figures for local hiding and global
 * showing. Compute checks the three pictures, reduces picture and mask to 0/1 maps, and passes
 * both maps to Local_Figures and then Global_Figures, which fill separate fields of one Figures.
 * Local_Figures compares shares and windows inside and around the object; Global_Figures works
 * from a distance map, blurred densities and the outline. The helpers keep no state between calls
 * and index the maps with shared coordinates, which is why Compute insists on equal sizes first.
 */
#include "image/QVCEmergenceReport.h"

#include "image/QVCBlobOrientation.h"
#include "image/QVCWindowStats.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace ZarvicImage {

namespace {

using Bits = cv::Mat_<unsigned char>; // 0 or 1 per pixel
const double NaN = std::numeric_limits<double>::quiet_NaN();

// One comparison serves both polarities: grey 128 is not below 128, so it gives 0 for ink
// (below_128 true) and 1 for the object (below_128 false).
Bits Threshold(const cv::Mat& grey, bool below_128)
{
    Bits out(grey.size());
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x)
            out(y, x) = (grey.at<unsigned char>(y, x) < 128) == below_128 ? 1 : 0;
    return out;
}

// One step with the cross-shaped element; pixels beyond the picture are background.
Bits Erode_Once(const Bits& in)
{
    Bits out(in.size(), 0);
    // The outermost rows and columns are skipped and stay 0, which is how pixels beyond the
    // picture come to act as background.
    for (int y = 1; y < in.rows - 1; ++y)
        for (int x = 1; x < in.cols - 1; ++x)
            out(y, x) = in(y, x) && in(y - 1, x) && in(y + 1, x) && in(y, x - 1) && in(y, x + 1);
    return out;
}

Bits Dilate_Once(const Bits& in)
{
    Bits out(in.size(), 0);
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x)
            out(y, x) = in(y, x) || (y > 0 && in(y - 1, x)) || (y + 1 < in.rows && in(y + 1, x)) ||
                        (x > 0 && in(y, x - 1)) || (x + 1 < in.cols && in(y, x + 1));
    return out;
}

Bits Repeat(Bits (*step)(const Bits&), Bits in, int times)
{
    for (int i = 0; i < times; ++i)
        in = step(in);
    return in;
}

// Lower envelope of parabolas (f[i] + (q - i)^2) along one line, in place.
void Squared_Distance_Line(std::vector<double>& f)
{
    const int n = static_cast<int>(f.size());
    // v holds the origins of the parabolas on the envelope, and parabola v[k] is the lowest
    // between z[k] and z[k + 1].
    std::vector<int> v(n);
    std::vector<double> z(n + 1), d(n);
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    // Position where the parabolas rooted at q and p meet; q must differ from p.
    auto cross = [&](int q, int p) {
        return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p);
    };
    for (int q = 1; q < n; ++q) {
        double s = cross(q, v[k]);
        // A new parabola that takes over at or before the start of the last one hides it
        // completely, so that one is dropped. z[0] is minus infinity, which stops k from falling
        // below 0.
        while (s <= z[k])
            s = cross(q, v[--k]);
        v[++k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        // Results go to d because f[v[k]] is still needed for later q. With f = {0, 1e20, 1e20}
        // only the parabolas at 0 and 2 remain, the second taking over at 2.5e19, and d becomes
        // {0, 1, 4}.
        d[q] = double(q - v[k]) * (q - v[k]) + f[v[k]];
    }
    f = d;
}

// Squared Euclidean distance of every pixel to the nearest background pixel of the picture
// (pixels beyond the picture do not count as background).
cv::Mat_<double> Squared_Distance_To_Background(const Bits& obj)
{
    // Finite on purpose: with infinity, the crossing of two object pixels would be infinity minus
    // infinity, a NaN. If the picture has no background at all, the distances stay near this value
    // and every pixel counts as deep.
    const double far = 1e20;
    cv::Mat_<double> d(obj.size());
    std::vector<double> line(obj.rows);
    for (int x = 0; x < obj.cols; ++x) {
        for (int y = 0; y < obj.rows; ++y)
            line[y] = obj(y, x) ? far : 0.0;
        Squared_Distance_Line(line);
        for (int y = 0; y < obj.rows; ++y)
            d(y, x) = line[y];
    }
    // The row pass adds the squared column offset to the squared distances of the column pass, so
    // a nearest background pixel 3 columns and 4 rows away ends as 9 + 16 = 25.
    line.resize(obj.cols);
    for (int y = 0; y < obj.rows; ++y) {
        for (int x = 0; x < obj.cols; ++x)
            line[x] = d(y, x);
        Squared_Distance_Line(line);
        for (int x = 0; x < obj.cols; ++x)
            d(y, x) = line[x];
    }
    return d;
}

// Index into a line of n samples extended by mirroring about its ends (d c b a | a b c d).
int Reflect(int i, int n)
{
    // The pattern repeats every 2n samples, so offsets longer than the line also work. For n = 4,
    // index -1 becomes 7 and then 0, while index 4 becomes 3.
    const int period = 2 * n;
    int m = i % period;
    if (m < 0)
        m += period;
    return m < n ? m : period - 1 - m;
}

// Gaussian blur, sigma in pixels, kernel cut at 4 sigma, borders mirrored; columns first.
cv::Mat_<double> Gaussian_Blur(const cv::Mat_<double>& in, double sigma)
{
    // Sigma 6 gives radius 24, hence 49 weights.
    const int radius = static_cast<int>(4.0 * sigma + 0.5);
    std::vector<double> w(2 * radius + 1);
    double sum = 0.0;
    for (int j = -radius; j <= radius; ++j)
        sum += w[j + radius] = std::exp(-0.5 / (sigma * sigma) * double(j) * j);
    // Weights that sum to 1 leave a constant picture unchanged, also at the borders.
    for (double& v : w)
        v /= sum;

    cv::Mat_<double> cols(in.size()), out(in.size());
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x) {
            double acc = 0.0;
            for (int j = -radius; j <= radius; ++j)
                acc += w[j + radius] * in(Reflect(y + j, in.rows), x);
            cols(y, x) = acc;
        }
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x) {
            double acc = 0.0;
            for (int j = -radius; j <= radius; ++j)
                acc += w[j + radius] * cols(y, Reflect(x + j, in.cols));
            out(y, x) = acc;
        }
    return out;
}

// The rectangle must lie inside the map.
long long Count(const Bits& bits, const cv::Rect& r)
{
    return cv::countNonZero(bits(r));
}

double Mean_Over(const Bits& values, const Bits& where)
{
    long long n = 0, on = 0;
    for (int y = 0; y < where.rows; ++y)
        for (int x = 0; x < where.cols; ++x)
            if (where(y, x)) {
                ++n;
                on += values(y, x);
            }
    // No selected pixel means no mean: NaN, which Round_To passes on.
    return n ? double(on) / double(n) : NaN;
}

// Ink shares, their ratio and the window AUCs.
void Local_Figures(const Bits& ink, const Bits& obj, QVCEmergenceReport::Figures& f)
{
    const int h = obj.rows, w = obj.cols;
    const Bits inner = Repeat(Erode_Once, obj, 4);
    const cv::Rect box = cv::boundingRect(obj);
    const int x0 = box.x, x1 = box.x + box.width - 1, y0 = box.y, y1 = box.y + box.height - 1;
    const int my = (y1 - y0) / 2, mx = (x1 - x0) / 2;
    // The second corner is exclusive, hence the + 1. An object in columns 100 to 199 has mx = 49,
    // so the box spans columns 51 to 248 if the picture is wide enough.
    const cv::Rect near_box(cv::Point(std::max(0, x0 - mx), std::max(0, y0 - my)),
                            cv::Point(std::min(w, x1 + mx + 1), std::min(h, y1 + my + 1)));
    const Bits grown = Repeat(Dilate_Once, obj, 4);
    Bits outer(obj.size(), 0);
    // The sub-rectangle is a view of the same pixels, so this writes into outer itself.
    outer(near_box).setTo(1);
    outer.setTo(0, grown);

    const double d_in = Mean_Over(ink, inner), d_out = Mean_Over(ink, outer);
    f.Ink_Inside = QVCEmergenceReport::Round_To(d_in, 4);
    f.Ink_Around = QVCEmergenceReport::Round_To(d_out, 4);
    // Uses the unrounded shares. The test is false for NaN as well as for 0, so both lead to NaN.
    f.Density_Ratio = d_out > 0 ? QVCEmergenceReport::Round_To(d_in / d_out, 3) : NaN;

    const int s = QVCWindowStats::Side(w, h);
    const double area = double(s) * s;
    std::vector<cv::Point> windows[2]; // inside, around
    // Windows overlap by half their side; s must be at least 2 for the loops to advance.
    for (int y = 0; y + s <= h; y += s / 2)
        for (int x = 0; x + s <= w; x += s / 2) {
            const cv::Rect win(x, y, s, s);
            if ((win & near_box) != win)
                continue;
            const double o = double(Count(obj, win)) / area;
            // With s = 20, a window holding 390 object pixels of 400 (0.975) is inside and one
            // holding 8 (0.02) is around; those in between straddle the outline and are dropped.
            const int side = o >= 0.97 ? 0 : o <= 0.03 ? 1 : -1;
            if (side >= 0)
                windows[side].emplace_back(x, y);
        }
    QVCWindowStats stats;
    // Must come before Measure, and before Labels and Blobs are handed to the slant step, so that
    // both comparisons use the same blobs and windows.
    stats.Label(ink);
    const QVCWindowStats::Features in = stats.Measure(windows[0], s);
    const QVCWindowStats::Features out = stats.Measure(windows[1], s);
    f.Window = s;
    f.Windows_Inside = static_cast<int>(in.ink_share.size());
    f.Windows_Around = static_cast<int>(out.ink_share.size());
    const double aucs[3] = {QVCWindowStats::Rank_AUC(in.ink_share, out.ink_share),
                            QVCWindowStats::Rank_AUC(in.blob_count, out.blob_count),
                            QVCWindowStats::Rank_AUC(in.blob_area, out.blob_area)};
    double best = NaN;
    // Comparisons with NaN are false, so the first number is taken explicitly; best stays NaN only
    // when all three are NaN.
    for (double a : aucs)
        if (!std::isnan(a) && (std::isnan(best) || a > best))
            best = a;
    f.Auc_Ink_Share = QVCEmergenceReport::Round_To(aucs[0], 3);
    f.Auc_Blob_Count = QVCEmergenceReport::Round_To(aucs[1], 3);
    f.Auc_Blob_Area = QVCEmergenceReport::Round_To(aucs[2], 3);
    f.Auc_Best = QVCEmergenceReport::Round_To(best, 3);
    QVCBlobOrientation slant;
    slant.Label(stats.Labels(), stats.Blobs());
    f.Auc_Orientation = QVCEmergenceReport::Round_To(
        QVCBlobOrientation::Separation(slant.Measure(windows[0], s), slant.Measure(windows[1], s)),
        3);
}

// Both lists must be paired by index and not empty. The clamp removes rounding that could push the
// quotient slightly past 1 or -1.
double Pearson(const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = double(a.size());
    double ma = 0.0, mb = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return std::clamp(sab / std::sqrt(saa * sbb), -1.0, 1.0);
}

// Shading correlation and outline coverage.
void Global_Figures(const Bits& ink, const Bits& obj, const cv::Mat& scene,
                    QVCEmergenceReport::Figures& f)
{
    const cv::Mat_<double> dist2 = Squared_Distance_To_Background(obj);
    cv::Mat_<double> ink_d(obj.size()), dark(obj.size());
    for (int y = 0; y < obj.rows; ++y)
        for (int x = 0; x < obj.cols; ++x) {
            ink_d(y, x) = ink(y, x);
            dark(y, x) = 255.0 - scene.at<unsigned char>(y, x);
        }
    // The blur covers the whole picture with radius 24, so ink outside the object still
    // contributes to densities sampled inside it.
    const cv::Mat_<double> d = Gaussian_Blur(ink_d, 6.0), s = Gaussian_Blur(dark, 6.0);
    std::vector<double> dv, sv;
    // Distances are squared, so 64 means deeper than 8 px. Density and darkness are pushed
    // together to stay paired.
    for (int y = 0; y < obj.rows; ++y)
        for (int x = 0; x < obj.cols; ++x)
            if (obj(y, x) && dist2(y, x) > 64.0) {
                dv.push_back(d(y, x));
                sv.push_back(s(y, x));
            }
    bool varies = false;
    for (double v : dv)
        varies = varies || v != dv.front();
    // Constant density would make the correlation 0 / 0. Such a case, or 50 samples or fewer,
    // reports 0 and not NaN.
    f.Shading_R = dv.size() > 50 && varies ? QVCEmergenceReport::Round_To(Pearson(dv, sv), 3) : 0.0;

    const Bits eroded = Erode_Once(obj);
    Bits seed(obj.size(), 0);
    for (int y = 0; y < obj.rows; ++y)
        for (int x = 0; x < obj.cols; ++x)
            seed(y, x) = ink(y, x) && obj(y, x) && dist2(y, x) <= 36.0;
    // Four cross-shaped steps reach 4 px in city-block distance: an offset of (2, 2) is covered,
    // (3, 3) is not.
    const Bits reach = Repeat(Dilate_Once, seed, 4);
    long long edge = 0, covered = 0;
    for (int y = 0; y < obj.rows; ++y)
        for (int x = 0; x < obj.cols; ++x)
            if (obj(y, x) && !eroded(y, x)) {
                ++edge;
                covered += reach(y, x);
            }
    f.Outline_Covered = edge ? QVCEmergenceReport::Round_To(double(covered) / edge, 3) : NaN;
}

} // namespace

cv::Mat QVCEmergenceReport::Grey_Of(const cv::Mat& image)
{
    // A grey picture is returned as a header on the same pixels, so writing to the result would
    // change the input.
    if (image.channels() == 1)
        return image;
    cv::Mat grey(image.size(), CV_8UC1);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x) {
            const cv::Vec3b p = image.at<cv::Vec3b>(y, x); // blue, green, red
            // The weights add up to 65536, so white stays 255; pure red gives 76.
            grey.at<unsigned char>(y, x) =
                static_cast<unsigned char>((p[2] * 19595 + p[1] * 38470 + p[0] * 7471 + 0x8000) >> 16);
        }
    return grey;
}

double QVCEmergenceReport::Round_To(double v, int places)
{
    if (!std::isfinite(v))
        return v;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    // Printing and parsing again yields the double nearest to the decimal text, so 2/3 at 3 places
    // becomes the value of "0.667".
    return std::strtod(text, nullptr);
}

bool QVCEmergenceReport::Compute(const cv::Mat& picture, const cv::Mat& mask,
                                 const cv::Mat& scene, Figures& figures, std::string& error)
{
    for (const cv::Mat* m : {&picture, &mask, &scene})
        if (m->empty() || m->depth() != CV_8U || (m->channels() != 1 && m->channels() != 3)) {
            error = "QVCEmergenceReport::Compute: pictures must be 8-bit grey or colour";
            return false;
        }
    if (picture.size() != mask.size() || picture.size() != scene.size()) {
        error = "QVCEmergenceReport::Compute: the pictures differ in size";
        return false;
    }
    const Bits ink = Threshold(Grey_Of(picture), true);
    const Bits obj = Threshold(Grey_Of(mask), false);
    // Checked before any figure, since the bounding box and the windows depend on an object being
    // there.
    if (cv::countNonZero(obj) == 0) {
        error = "QVCEmergenceReport::Compute: the mask is empty";
        return false;
    }
    Figures f;
    Local_Figures(ink, obj, f);
    Global_Figures(ink, obj, Grey_Of(scene), f);
    // Assigned only after everything succeeded; on failure the caller's figures are untouched.
    figures = f;
    return true;
}

} // namespace ZarvicImage
