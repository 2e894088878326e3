#version 300 es
// Depth only, as the sun sees it.
layout(location = 0) in vec3 a_position;

uniform mat4 u_model;
uniform mat4 u_viewProjection;

#include "Flyback.glsl"

void main() { gl_Position = u_viewProjection * vec4(Flyback((u_model * vec4(a_position, 1.0)).xyz), 1.0); }
