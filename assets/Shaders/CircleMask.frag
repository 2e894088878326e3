#version 300 es
precision mediump float;
// A round hole with a soft rim, so that the wall in front of the figure thins out towards it rather than ending
// in a hard ring.
in vec2 v_uv;

uniform sampler2D _MainTex;  // Shapes the hole when given; white leaves the circle as it is.
uniform vec4 _TintColor;
uniform float _Softness;     // Of the radius, the outer part that fades.

out vec4 fragColor;

void main() {
    float fromMiddle = length(v_uv * 2.0 - 1.0);
    float hole = 1.0 - smoothstep(1.0 - _Softness, 1.0, fromMiddle);
    fragColor = vec4(vec3(hole * texture(_MainTex, v_uv).r), 1.0) * _TintColor;
}
