#version 300 es
// A quad into a mask: its corners given in clip space.
layout(location = 0) in vec3 a_position;

out vec2 v_uv;

void main() {
    v_uv = a_position.xy * 0.5 + 0.5;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
