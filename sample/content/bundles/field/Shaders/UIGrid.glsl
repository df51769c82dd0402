/*{"name": "Orvane/UI/UIGrid",
   "state": {"blend": "Alpha", "cull": "None", "depthWrite": false},
   "defaults": {"colors": {"_Color": [1, 1, 1, 0.6]}}}*/
// The lines of the play field's grid, in world space, in one colour.
#ifdef VERTEX
void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
}
#else
uniform vec4 _Color;

void main()
{
    o_Color = _Color;
}
#endif
