#version 300 es
precision highp float;
// Darkens and softens the edges of the picture, so the eye goes to the middle: the death zoom's tunnel.
in vec2 v_uv;

uniform sampler2D _MainTex;
uniform sampler2D _VignetteTex;  // The picture blurred, or nothing.
uniform float _Intensity;
uniform float _Blur;
uniform float _VignetteRadius;
uniform vec4 _ScreenScale;  // Aspect-corrected scale of the distance from the middle.

out vec4 fragColor;

void main() {
    vec2 fromMiddle = (v_uv - 0.5) * _ScreenScale.xy / _ScreenScale.zw;
    float edge = max(length(fromMiddle) - _VignetteRadius, 0.0);
    vec4 colour = texture(_MainTex, v_uv);
    vec4 soft = texture(_VignetteTex, v_uv);
    colour = mix(colour, soft, clamp(edge * _Blur, 0.0, 1.0));
    fragColor = vec4(colour.rgb / (1.0 + edge * edge * _Intensity), colour.a);
}
