#version 300 es
precision highp float;
// A plain copy of the part of the picture the vertex stage chose.
in vec2 v_uv;

uniform sampler2D _MainTex;

out vec4 fragColor;

void main() { fragColor = texture(_MainTex, v_uv); }
