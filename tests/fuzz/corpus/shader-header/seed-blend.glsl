/*{"name": "Fuzz/Blend", "state": {"blend": "Alpha", "cull": "None", "depthWrite": false, "depthTest": false}, "defaults": {"floats": {"_Cutoff": 0.5}, "colors": {"_Color": [1, 0.5, 0, 1]}}}*/
void main() {}
