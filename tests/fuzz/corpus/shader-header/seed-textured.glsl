/*{"name": "Fuzz/Textured", "defaults": {"textures": {"_MainTex": null}, "ints": {"_Flat": 1}, "vectors": {"_MainTex_ST": [1, 1, 0, 0]}}}*/
uniform sampler2D _MainTex;
