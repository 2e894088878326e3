#version 300 es
precision highp float;
// Red and blue drift apart towards the edges, as through a cheap lens.
in vec2 v_uv;

uniform sampler2D _MainTex;
uniform float _ChromaticAberration;
uniform vec4 _ScreenScale;

out vec4 fragColor;

void main() {
#ifdef _COPY
    // The plain pass: a copy, or a smaller one when drawn into a smaller picture.
    fragColor = texture(_MainTex, v_uv);
    return;
#endif
    vec2 fromMiddle = (v_uv - 0.5) * _ScreenScale.xy / _ScreenScale.zw;
    vec2 shift = fromMiddle * dot(fromMiddle, fromMiddle) * _ChromaticAberration * 0.1;
    vec4 colour = texture(_MainTex, v_uv);
    colour.r = texture(_MainTex, v_uv - shift).r;
    colour.b = texture(_MainTex, v_uv + shift).b;
    fragColor = colour;
}
