/*{"name": "Orvane/DrawBullet",
   "state": {"blend": "Alpha", "cull": "None", "depthWrite": false},
   "defaults": {"colors": {"_Color": [1, 0.6, 0.2, 1], "_CoreColor": [1, 1, 0.85, 1]},
                "vectors": {"_StreakSize": [1, 0.25, 0.2, 0]}}}*/
// A bullet in flight as a short glowing streak on a unit quad. The streak lies along the instance's forward
// axis, its direction of flight, and turns about that axis to face the camera. It is _StreakSize.x long and
// .y wide, both scaled as the instance is, and its head lies .z of its length ahead of the instance's origin,
// so that the bullet's own position is near the bright front of the streak. The quad's y runs from the tail
// to the head, its x across. The middle of the streak is _CoreColor; it glows out into _Color at its edges
// and fades towards the tail.
VARYING vec2 v_Streak;

#ifdef VERTEX
uniform vec4 _StreakSize;

void main()
{
    vec3 forward = a_Model[2].xyz;
    float scale = length(forward);
    vec3 along = scale > 0.0 ? forward / scale : vec3(0.0, 0.0, 1.0);

    // The first two rows of the view-projection hold the camera's right and up, each scaled.
    vec3 right = normalize(vec3(u_ViewProjection[0][0], u_ViewProjection[1][0], u_ViewProjection[2][0]));
    vec3 up = normalize(vec3(u_ViewProjection[0][1], u_ViewProjection[1][1], u_ViewProjection[2][1]));
    vec3 side = cross(along, cross(right, up));
    // A bullet that flies straight at the camera shows its head on: the streak then lies along the screen.
    side = dot(side, side) > 1e-6 ? normalize(side) : right;

    float fromTail = a_Position.y + 0.5;
    float lengthwise = (fromTail - 1.0 + _StreakSize.z) * _StreakSize.x * scale;
    float across = a_Position.x * _StreakSize.y * scale;
    vec3 position = a_Model[3].xyz + along * lengthwise + side * across;
    gl_Position = u_ViewProjection * vec4(position, 1.0);
    v_Streak = vec2(a_Position.x * 2.0, fromTail);
}
#else
uniform vec4 _Color;
uniform vec4 _CoreColor;

void main()
{
    float across = abs(v_Streak.x);
    float fromTail = v_Streak.y;
    // A round head over the last fifth, and a tail that thins out over the first two thirds.
    float headCap = fromTail > 0.8 ? length(vec2(across, (fromTail - 0.8) * 5.0)) : across;
    float tail = smoothstep(0.0, 0.65, fromTail);
    float glow = (1.0 - smoothstep(0.3, 1.0, headCap)) * tail;
    float core = (1.0 - smoothstep(0.15, 0.45, headCap)) * tail;
    if (glow <= 0.0)
        discard;
    o_Color = vec4(mix(_Color.rgb, _CoreColor.rgb, core), _Color.a * max(glow, core));
}
#endif
