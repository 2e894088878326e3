#version 300 es
// A screen pass over part of its picture: the quad's corners in clip space, the picture's uv scaled and shifted by
// _Crop (scale in xy, offset in zw).
layout(location = 0) in vec3 a_position;

uniform vec4 _Crop;

out vec2 v_uv;

void main() {
    v_uv = (a_position.xy * 0.5 + 0.5) * _Crop.xy + _Crop.zw;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
