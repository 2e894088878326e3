// Things that can fly back are carried together by the shared offset, scaled by how far the flight has got, so a
// whole street can swoop back into place without touching a single transform.
#ifdef _CAN_FLYBACK_ON
uniform float _FlybackAmount;
uniform vec4 _FlybackOffset;
vec3 Flyback(vec3 world) { return world + _FlybackOffset.xyz * _FlybackAmount; }
#else
vec3 Flyback(vec3 world) { return world; }
#endif
