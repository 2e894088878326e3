#version 300 es
// The town's one surface: vertex colours, two suns, ambient from sky, horizon and ground, fog and a soft shadow.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;

uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_shadowMatrix;
uniform vec4 u_shadow;  // strength, texel in map units, reach in world units, normal offset in world units
#ifdef _SCROLLING_TEXTURE
// A picture laid flat over the mesh's own x and y: tiling, then offset.
uniform vec4 _MainTex_ST;
#endif

#include "Flyback.glsl"

out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec4 v_shadowPosition;

void main() {
    vec3 world = Flyback((u_model * vec4(a_position, 1.0)).xyz);
    v_world = world;
    v_normal = normalize(u_normalMatrix * a_normal);
    v_color = a_color;
#ifdef _SCROLLING_TEXTURE
    v_uv = a_position.xy * _MainTex_ST.xy + _MainTex_ST.zw;
#else
    v_uv = a_uv;
#endif
    // Looking up the shadow a little off the surface keeps lit faces from shadowing themselves.
    v_shadowPosition = u_shadowMatrix * vec4(world + v_normal * u_shadow.w, 1.0);
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
