#pragma once

#include <opencv2/core.hpp>

#include <string>

namespace ZarvicImage {

// How well a zarvic picture hides its object locally and shows it globally, measured from
// three pictures of one view: the picture itself (ink = grey below 128), the object's mask
// (object = grey 128 and above) and the plainly shaded render of the object (grey).
//
// Local hiding: ink share inside the object (mask eroded 4 times) and around it (the object's
// bounding box grown by half its width and height on each side, less the mask dilated 4
// times), and for square windows wholly inside (>= 97 % object) against windows around the
// object (<= 3 % object, wholly in the grown box) the two-sided rank AUC of three window
// features: ink share, number of ink blobs (4-connected) whose centroid lies in the window,
// and mean area of the blobs the window touches. 0.5: the windows cannot be told apart. The
// same windows are also compared by which way their blobs lie (QVCBlobOrientation).
//
// Global showing: the correlation, over object pixels more than 8 px from the background,
// between ink density and the scene's darkness, both blurred by a Gaussian of sigma 6; and the
// share of outline pixels with ink within 4 px that lies inside the object no deeper than 6 px.
//
// Morphology treats pixels beyond the picture as background (a cross-shaped element); the
// blur reflects at the borders. Figures are rounded as reported (shares to 4 places, the rest
// to 3); a figure that cannot be computed (no window on one side, no ink around) is NaN.
class QVCEmergenceReport {
public:
    struct Figures {
        double Ink_Inside = 0.0;
        double Ink_Around = 0.0;
        double Density_Ratio = 0.0; // NaN when there is no ink around the object
        int Window = 0;             // side of the square windows, pixels
        int Windows_Inside = 0;
        int Windows_Around = 0;
        double Auc_Ink_Share = 0.0;
        double Auc_Blob_Count = 0.0;
        double Auc_Blob_Area = 0.0;
        double Auc_Best = 0.0; // the largest of the three
        // Our own cue beyond the three: the largest AUC of the windows' blob slant
        // (QVCBlobOrientation), not part of Auc_Best.
        double Auc_Orientation = 0.0;
        double Shading_R = 0.0;
        double Outline_Covered = 0.0;
    };

    // The pictures are 8-bit, one channel (grey) or three (blue-green-red, turned grey the way
    // common picture readers do); all of one size. False with a reason for pictures of
    // different sizes or kinds, or a mask without object.
    static bool Compute(const cv::Mat& picture, const cv::Mat& mask, const cv::Mat& scene,
                        Figures& figures, std::string& error);

    // One grey byte per pixel: (299 R + 587 G + 114 B) / 1000 in 16-bit fixed point, rounded.
    static cv::Mat Grey_Of(const cv::Mat& image);

    // v to the given number of decimal places, halves to even on the exact binary value.
    static double Round_To(double v, int places);
};

} // namespace ZarvicImage
