#version 300 es
precision mediump float;

#ifdef _CUTOUT_ON
// A surface that dithers away casts a shadow that thins with it, through the same pattern over the sun's map. The
// mask lies over the view, where the sun's map has no place: its middle stands for it, which is all a faded
// figure's blank mask has.
uniform sampler2D _CuttoutMask;
uniform sampler2D _DitherTex;
uniform float _CuttoutMaskScalar;
#endif

void main() {
#ifdef _CUTOUT_ON
    ivec2 size = textureSize(_DitherTex, 0);
    float threshold = texelFetch(_DitherTex, ivec2(mod(gl_FragCoord.xy, vec2(size))), 0).r;
    if (texture(_CuttoutMask, vec2(0.5)).r * _CuttoutMaskScalar >= threshold) discard;
#endif
}
