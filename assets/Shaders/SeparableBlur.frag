#version 300 es
precision highp float;
// One direction of a blur; run it twice, across and down.
in vec2 v_uv;

uniform sampler2D _MainTex;
uniform vec4 offsets;  // One tap's step in texture units.

out vec4 fragColor;

void main() {
    vec2 step = offsets.xy;
    vec4 sum = texture(_MainTex, v_uv) * 0.4;
    sum += (texture(_MainTex, v_uv + step) + texture(_MainTex, v_uv - step)) * 0.2;
    sum += (texture(_MainTex, v_uv + 2.0 * step) + texture(_MainTex, v_uv - 2.0 * step)) * 0.1;
    fragColor = sum;
}
