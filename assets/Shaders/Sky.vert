#version 300 es
// A dome of colour behind everything: drawn at the far plane, whatever the size of its mesh.
layout(location = 0) in vec3 a_position;

uniform mat4 u_model;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;

out vec3 v_direction;

void main() {
    vec3 world = (u_model * vec4(a_position, 1.0)).xyz;
    v_direction = world - u_cameraPosition;
    vec4 clip = u_viewProjection * vec4(world, 1.0);
    gl_Position = clip.xyww;
}
