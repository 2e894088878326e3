#version 300 es
precision highp float;

in vec3 v_direction;

uniform vec4 _SkyColor;      // Straight up.
uniform vec4 _HorizonColor;  // Should match the fog, so that the far street melts into the sky.
uniform vec4 _GroundColor;   // Straight down.
uniform float _SkyExponent;  // Above 1 keeps the pale band low; below 1 lifts it.

out vec4 fragColor;

void main() {
    float up = normalize(v_direction).y;
    float exponent = max(_SkyExponent, 0.01);
    vec3 colour = up >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(up, exponent))
                            : mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-up, exponent));
    fragColor = vec4(colour, 1.0);
}
