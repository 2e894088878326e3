#version 300 es
precision highp float;
precision highp sampler2DShadow;

in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec4 v_shadowPosition;

uniform vec4 _Color;
uniform vec3 u_cameraPosition;
uniform int u_lightCount;
uniform vec3 u_lightDirection[2];
uniform vec3 u_lightColor[2];
uniform int u_shadowLight;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientEquator;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform vec4 u_fog;  // start, end, on
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_shadow;  // strength, texel in map units, reach in world units, normal offset
uniform vec3 u_shadowColor;
uniform float u_receiveShadows;
uniform vec4 u_globalColoring;  // rgb multiplies everything; a lifts the darks
#ifdef _CUTOUT_ON
uniform sampler2D _CuttoutMask;    // Where to cut, over the view: white is a hole. None cuts everywhere.
uniform sampler2D _DitherTex;      // Tiled over the screen: a pixel goes once the cut reaches its grey. None cuts
                                   // only where a whole hole is asked for.
uniform float _CuttoutMaskScalar;  // How much of a hole to cut: 0.5 every other pixel, 1 all of it.
uniform vec4 u_viewport;           // The view's pixels: x, y, width, height.
#endif
#if defined(_NIGHT_GLOW) || defined(_LIGHT_POOL) || defined(_NIGHT_WINDOWS)
uniform float _NightLightAmount;  // 0 by day, 1 when the lamps are fully lit.
#endif
#ifdef _INTERFACE_LIGHT
// The interface's own light, the same at every time of day: ambient from above, the side and below, and one sun.
uniform vec3 _InterfaceSky;
uniform vec3 _InterfaceEquator;
uniform vec3 _InterfaceGround;
uniform vec3 _InterfaceLightDirection;  // Where its sun shines to, in the world.
uniform vec3 _InterfaceLightColor;
#endif
#if defined(_VERTEXCOLORS_FONT) || defined(_SCROLLING_TEXTURE)
uniform sampler2D _MainTex;
#endif
#ifdef _VERTEXCOLORS_FONT
uniform vec4 _OutlineColor;
#endif
#ifdef _FOOT_MARK
uniform vec4 _OutlineColor;  // The mark's colour; its alpha is how far the mark has faded in.
uniform float _MarkOpacity;  // At most this much of the mark covers the slab.
#endif

out vec4 fragColor;

const float kShadowFadeStart = 0.8;  // Of the reach: shadows thin out instead of ending in a line.
const float kGlowBrightness = 1.6;   // A lit bulb outshines anything the moon lights.
const vec3 kWindowLight = vec3(1.0, 0.8, 0.45);  // Lamplight behind the panes.
const float kLitWindowMark = 0.999;  // Window glass is painted a shade short of opaque: that marks it.

#ifdef _CUTOUT_ON
float CutThreshold(vec2 pixel) {
    ivec2 size = textureSize(_DitherTex, 0);
    return texelFetch(_DitherTex, ivec2(mod(pixel, vec2(size))), 0).r;
}
#endif

vec3 Ambient(vec3 n) {
    return n.y >= 0.0 ? mix(u_ambientEquator, u_ambientSky, n.y) : mix(u_ambientEquator, u_ambientGround, -n.y);
}

// 1 in full light, 0 in full shadow.
float Sunlit() {
    if (u_receiveShadows < 0.5) return 1.0;
    vec3 p = v_shadowPosition.xyz / v_shadowPosition.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Nine filtered taps a texel apart, each itself a blend of four: a soft edge three texels wide that still
    // keeps the shadow of a thin lamp post.
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) sum += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadow.y, p.z));
    float lit = sum / 9.0;
    float reach = distance(v_world, u_cameraPosition) / u_shadow.z;
    return mix(lit, 1.0, smoothstep(kShadowFadeStart, 1.0, reach));
}

vec3 Tinted(vec3 colour) {
    vec3 lifted = mix(colour, vec3(1.0), u_globalColoring.a * (vec3(1.0) - colour));
    return lifted * u_globalColoring.rgb;
}

vec3 Fogged(vec3 colour) {
#ifdef _FOG_ON
    if (u_fog.z > 0.5) {
        float clear = clamp((u_fog.y - distance(v_world, u_cameraPosition)) / (u_fog.y - u_fog.x), 0.0, 1.0);
        return mix(u_fogColor, colour, clear);
    }
#endif
    return colour;
}

void main() {
#ifdef _CUTOUT_ON
    vec2 onView = (gl_FragCoord.xy - u_viewport.xy) / u_viewport.zw;
    if (texture(_CuttoutMask, onView).r * _CuttoutMaskScalar >= CutThreshold(gl_FragCoord.xy)) discard;
#endif
    vec4 albedo = v_color * _Color;
#ifdef _SCROLLING_TEXTURE
    // Repeats however far it has scrolled.
    albedo *= texture(_MainTex, fract(v_uv));
#endif
#ifdef _VERTEXCOLORS_FONT
    // Text, unlit: the letter takes the text's colour and the slab behind it, marked by its uv, the outline's.
    vec3 ink = v_uv.x > 0.5 ? _Color.rgb : _OutlineColor.rgb;
    fragColor = vec4(Tinted(Fogged(ink * v_color.rgb)), albedo.a * texture(_MainTex, v_uv).a);
    return;
#endif
#ifdef _FOOT_MARK
    // A footstep mark: the step's colour, unlit, laid see-through over the slab.
    fragColor = vec4(Tinted(Fogged(_OutlineColor.rgb * v_color.rgb)), _OutlineColor.a * _MarkOpacity);
    return;
#endif
#ifdef _LIGHT_POOL
    // The light a lamp throws on the ground: added to what is there, so a joint inside it stays darker than the
    // slabs beside it.
    fragColor = vec4(albedo.rgb, albedo.a * _NightLightAmount);
    return;
#endif
#ifdef _UNLIT
    // Rain, snow and sparks: their own colour, only fogged and tinted, so night never turns them into dark lines.
    fragColor = vec4(Tinted(Fogged(albedo.rgb)), albedo.a);
    return;
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
#ifdef _INTERFACE_LIGHT
    // Buttons and icons: never in the night's blue, the lamps' glow or a shadow, so they keep their colours.
    vec3 ambient = n.y >= 0.0 ? mix(_InterfaceEquator, _InterfaceSky, n.y)
                              : mix(_InterfaceEquator, _InterfaceGround, -n.y);
    vec3 sun = _InterfaceLightColor * max(dot(n, -normalize(_InterfaceLightDirection)), 0.0);
    fragColor = vec4(Tinted(albedo.rgb * (ambient + sun)), albedo.a);
    return;
#endif
    float sunlit = mix(1.0, Sunlit(), u_shadow.x);
    vec3 light = Ambient(n);
    for (int i = 0; i < 2; ++i) {
        if (i >= u_lightCount) break;
        float facing = max(dot(n, -u_lightDirection[i]), 0.0);
        light += u_lightColor[i] * facing * (i == u_shadowLight ? sunlit : 1.0);
    }
    // Shadows are tinted, not just darker: the sky's blue fills them.
    vec3 colour = albedo.rgb * light * mix(u_shadowColor, vec3(1.0), sunlit);
    fragColor = vec4(Tinted(Fogged(colour)), albedo.a);
#ifdef _NIGHT_WINDOWS
    // After dark the town's windows light up from inside, the darker panes a little less.
    if (v_color.a < kLitWindowMark) {
        vec3 lamplight = kWindowLight * (0.75 + 0.25 * albedo.g);
        fragColor.rgb = mix(fragColor.rgb, Fogged(lamplight), _NightLightAmount);
    }
#endif
#ifdef _NIGHT_GLOW
    // A bulb lights itself after dark, whatever the sun and the dusk tint do.
    fragColor.rgb = mix(fragColor.rgb, Fogged(albedo.rgb * kGlowBrightness), _NightLightAmount);
#endif
}
