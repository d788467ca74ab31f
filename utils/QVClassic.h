#pragma once

namespace QVUtils {

// When on, the stages make pictures exactly as the first releases did: importance from the
// stepped shade with a full-strength outline band, splats sized by the mesh's edge length
// and snapped to vertices, cut lines across straight outline stretches, windows of at least
// 30 % ink and three independently stamped layers with a drop test near the object.
// Off (the default), splat size and spacing follow the view, lit regions keep a floor of
// importance, the outline is broken by gaps at every difficulty and the background is tiled
// once with copies of interior windows. AppParam.Classic shows and sets it.
extern bool g_Classic;

// When on (the default) and g_Classic is off, a model opened without a camera file of its own
// is seen from the default direction with the view moved and aimed so that the model fills
// 60 % of the view's tighter direction, whatever its shape and size; off, the view keeps its
// camera (the default camera in a new view). A video is not framed, but its default camera
// turns to the direction its first keyframe would be framed from while this is on.
// AppParam.Frame_Model shows and sets it.
extern bool g_Frame_Model;

// Where the default light stands, in degrees turned from the eye as QVCCamera::Orbit turns a
// camera: yaw to the right, pitch upwards. The default, -4 and 12, lights the model from above
// and a little to the left of the view (about 18 degrees left of straight above), where people
// assume light comes from when they read shape from shading; a light at the eye shades every
// face turned to the viewer alike and darkens only towards the outline. 0 and 0 put it at the
// eye, as g_Classic does. AppParam.Light_Yaw and AppParam.Light_Pitch show and set them.
extern double g_Light_Yaw;
extern double g_Light_Pitch;

// How a framed model whose surfaces stand square to the default direction or along it (a
// model of boxes seen square on: one grey per side, its tops and flanks edge-on) is turned
// before it is framed, in degrees as QVCCamera::Orbit turns a camera: 30 and 25 show it from
// the right and above, three sides in three greys. A thin model seen across its thin axis is
// not turned. 0 and 0 keep the square view. AppParam.Square_Yaw and AppParam.Square_Pitch
// show and set them.
extern double g_Square_Yaw;
extern double g_Square_Pitch;

// How far above the default direction, in degrees, a framed model is seen when it is neither
// a model of boxes turned by g_Square_Yaw and g_Square_Pitch nor a thin model seen across its
// thin axis: a little above, as one looks at a thing on a table. Seen at eye level, every
// level surface at the eye's height (a table top, a lamp's base, a plane's wings) is edge-on,
// one dark line in the shading that squashed splats cannot carry. 0 keeps the eye level.
// AppParam.Eye_Pitch shows and sets it.
extern double g_Eye_Pitch;

// When on (the default) and a model is framed, a model that stands on its z end and not on its
// y end (its surface's centroid above the lowest points along z and not above those along y:
// a figure or an animal made z up, as CAD, 3D printing and many modelling tools make them) is
// seen from -y with z up, its front, instead of from above. Off, every model is taken as y up.
// AppParam.Find_Up shows and sets it.
extern bool g_Find_Up;

// When on (the default) with g_Find_Up, a framed model that stands clearly on its z end and
// also on its y end (a car, a table or a fish of a z-up file, on its wheels, legs or belly
// and just as well on a flat side) is taken as z up when it is mirror-symmetric across y and
// not across z: the plane a thing is symmetric across stands upright, so y is then its
// side-to-side axis. Off, such a model keeps y up. AppParam.Mirror_Up shows and sets it.
extern bool g_Mirror_Up;

// When on (the default) and a model is framed, a model half as long again along the view as
// across it (an animal, a car or a fish facing the eye) is seen from its right side instead of
// head-on. Off, it keeps the view along its length. AppParam.Long_Side shows and sets it.
extern bool g_Long_Side;

// All the switches above at one moment, so that work which may change them (a picture's
// settings) can put them back afterwards.
struct Picture_Switches {
    bool classic, frame_model;
    double light_yaw, light_pitch, square_yaw, square_pitch, eye_pitch;
    bool find_up, mirror_up, long_side;

    static Picture_Switches Now();
    void Apply() const;
};

} // namespace QVUtils
